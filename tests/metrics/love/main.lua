-- Loads f/font.fnt with LÖVE's BMFont reader and prints its baseline and the
-- width of "AVATAR To", or ERR and the reason.
function love.load()
  local ok, font = pcall(love.graphics.newFont, "f/font.fnt")
  if not ok then
    print("ERR " .. tostring(font))
    love.event.quit(1)
    return
  end
  print("baseline " .. font:getBaseline() .. " width " .. font:getWidth("AVATAR To"))
  love.event.quit(0)
end
