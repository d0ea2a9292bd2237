-- Draws page.png scaled 1.5 times with linear filtering over white, as a game
-- draws text larger than its atlas, and counts the pixels read back whose
-- colour is off the grey line between black glyphs and white (channels more
-- than 2/255 apart): the halo a page's transparent colour brings in.
function love.load()
  local image = love.graphics.newImage("page.png")
  image:setFilter("linear", "linear")
  local width = math.ceil(image:getWidth() * 1.5)
  local height = math.ceil(image:getHeight() * 1.5)
  local canvas = love.graphics.newCanvas(width, height)
  love.graphics.setCanvas(canvas)
  love.graphics.clear(1, 1, 1, 1)
  love.graphics.draw(image, 0, 0, 0, 1.5, 1.5)
  love.graphics.setCanvas()
  local data = canvas:newImageData()
  local off, worst = 0, 0
  for y = 0, height - 1 do
    for x = 0, width - 1 do
      local r, g, b = data:getPixel(x, y)
      local spread = math.floor((math.max(r, g, b) - math.min(r, g, b)) * 255 + 0.5)
      if spread > 2 then
        off = off + 1
      end
      worst = math.max(worst, spread)
    end
  end
  print("off " .. off .. " worst " .. worst .. " of " .. width * height)
  love.event.quit(0)
end
