#!/bin/sh
# The game-services screenshots: a local purrfall-services server, a few players' games on it (each its own
# data folder), then the pictured game. Run from the repository root after a build.
set -e
build=${1:-build}
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
"$build/purrfall-services" --db "sqlite:$work/server.db" --port 0 > "$work/server.log" &
server=$!
while ! grep -q listening "$work/server.log" 2>/dev/null; do sleep 0.1; done
url=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/server.log" | head -n 1)
for seed in 2 3 4 5 6; do
  cat > "$work/player.txt" <<SCRIPT
savefile set TutorialCheck bool true
restart
waituntil objects.adConsentPanel.active == true timeout 3
click adConsentPersonalisedButton
waituntil objects.startButtonPanel.active == true timeout 8
waituntil services.signedIn == true timeout 600
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
autoplay 600
wait 8
call PlayAgainCloseButton
waituntil controller.playNumber_n == 1 timeout 60
waituntil gameServices.tempRank > 0 timeout 600
SCRIPT
  "$build/purrfall" --headless --script "$work/player.txt" --size 540x960 --seed $seed \
    --data-dir "$work/player$seed" --services "$url" > /dev/null 2>&1 || echo "player $seed did not finish"
done
"$build/purrfall" --headless --script tools/scene/screenshots-services.txt --size 540x960 --seed 1 \
  --data-dir "$work/pictured" --services "$url"
