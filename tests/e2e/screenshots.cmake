# The screenshots of the real scenes: name, fixed steps before the picture,
# png_check arguments, then the game's arguments. The dominant colours were
# picked from the pictures themselves.
quorest_screenshot(title 200 "--min-colours;300")
quorest_screenshot(menu 100 "--min-colours;300" --scene menu)
quorest_screenshot(battle 1500 "--min-colours;300" --scene battle --set int:Level2=1 --set int:DoKho=5)
quorest_screenshot(results 200 "--min-colours;300" --scene results
  --set int:Level2=2 --set int:SoDiem=8550 --set int:SoMiss=3 --set int:SoCXac=96 --set int:SoSaoLV=3 --set int:DoKho=4)
