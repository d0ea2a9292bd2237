-- A small window and no sound: the check draws into a canvas of its own.
function love.conf(t)
  t.modules.audio = false
  t.modules.sound = false
  t.window.width = 64
  t.window.height = 64
end
