# Loads res://f/font.fnt with Godot 3's BMFont reader and prints its ascent and
# the width of "AVATAR To", or ERR and the error code.
extends SceneTree

func _init():
	var font = BitmapFont.new()
	var err = font.create_from_fnt("res://f/font.fnt")
	if err != OK:
		print("ERR ", err)
	else:
		print("ascent ", int(font.get_ascent()), " width ", int(font.get_string_size("AVATAR To").x))
	quit()
