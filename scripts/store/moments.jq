# One line about a scene dump, for scripts/screenshots.sh to choose its moments:
# "<scene> <thermoses offered in the basket> <insects at the table> <result box open>".
def vis: select(.visible) | ., (.children[] | vis);
# What is drawn of the table, leaving out the result box and its own insects.
def table: select(.visible and .type != "GameOverBox") | ., (.children[] | table);
(.box[3]) as $h
| ([vis | .type | select(test("^Scene."))] | first // "-") as $scene
| ([vis | select(.type == "Basket") | vis | select(.frame == "thermos_side.png")] | length) as $thermos
# An insect is at the table when its middle is well inside the screen, not at an edge.
| ([table | select(.type == "Ant" or .type == "Ladybug")
   | (.box[0] + .box[2] / 2) as $x | (.box[1] + .box[3] / 2) as $y
   | select($x > 40 and $x < 280 and $y > 60 and $y < $h - 60)] | length) as $insects
| ([.. | objects | select(.type == "GameOverBox") | .children[0].visible] | any) as $open
| "\($scene) \($thermos) \($insects) \($open)"
