# The screenshots of the real scenes: name, fixed steps before the picture,
# png_check arguments, then the game's arguments. The expected colours
# (RRGGBB:tolerance:share of the pixels, about half the share seen) were picked
# from the pictures themselves.
quorest_screenshot(title 200
  # the dark stage wall, the gold logo and leaves, the hero's face and cyan
  # hoodie, Lirabel's pink hair in the title picture
  "--min-colours;2000;--expect;1B1030:8:0.08;--expect;FFD23F:24:0.008;--expect;FFE0CC:16:0.01;--expect;30C0D0:40:0.003;--expect;FF4FA3:24:0.01")
quorest_screenshot(menu 100
  # the purple rays, the white and cyan of the PLAY word
  "--min-colours;2000;--expect;442578:16:0.25;--expect;FFFFFF:24:0.004;--expect;60F0E0:40:0.003"
  --scene menu)
quorest_screenshot(battle 1500
  # thirty seconds into the level-1 song: the dark wall panels (some of them
  # under the lanes' strips), Lirabel's pink hair, the cyan floor line
  # and speaker lights, the red of the health bar
  "--min-colours;2000;--expect;21124A:10:0.03;--expect;FF4FA0:50:0.005;--expect;60E2D9:20:0.0007;--expect;E04848:40:0.006"
  --scene battle --set int:Level2=1 --set int:DoKho=5)
quorest_screenshot(results 200
  # a recorded level-1 result with three stars: the purple backdrop, the
  # yellow headings, the gold stars, the white figures
  "--min-colours;2000;--expect;241138:16:0.2;--expect;FFFF00:40:0.003;--expect;FFC030:50:0.0025;--expect;FFFFFF:20:0.005"
  --scene results --set int:Level2=2 --set int:SoDiem=8550 --set int:SoMiss=3 --set int:SoCXac=96
  --set int:SoSaoLV=3 --set int:DoKho=4)
