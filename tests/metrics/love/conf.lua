-- A small window and no sound: the checks load a font or draw into a canvas of their own.
function love.conf(t)
  t.modules.audio = false
  t.modules.sound = false
  t.window.width = 64
  t.window.height = 64
end
