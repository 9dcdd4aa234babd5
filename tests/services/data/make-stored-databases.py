#!/usr/bin/env python3
"""Makes the stored databases the upgrade test opens: a release's purrfall-services fills a SQLite file and
a PostgreSQL database with players, names, scores on every board, slots, events and crash reports, then
keeps the file, a plain pg_dump of the database, and the answers that release gave for every board, slot
and player (expected.json). Run it with the release's binary, once per release whose data must keep
opening:  make-stored-databases.py BUILD/purrfall-services OUT_DIR NAME [--games]
--games (a release that keeps the replays behind the scores): the server ranks scores as they come
(--trust-scores) and every player also sends one game with its replay, which the answers then include."""
import json, os, shutil, subprocess, sys, tempfile, time, urllib.request

binary, out, name = sys.argv[1], sys.argv[2], sys.argv[3]
games = "--games" in sys.argv[4:]
PG = "/usr/lib/postgresql/15/bin/"


def call(base, method, path, body=None, token=None):
    data = None if body is None else json.dumps(body).encode()
    req = urllib.request.Request(base + path, data=data, method=method)
    req.add_header("Content-Type", "application/json")
    if token:
        req.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(req) as answer:
            return answer.status, json.loads(answer.read())
    except urllib.error.HTTPError as error:
        return error.code, json.loads(error.read())


def serve(db):
    proc = subprocess.Popen([binary, "--db", db, "--port", "0", "--rate-limit", "0"] +
                            (["--trust-scores"] if games else []), stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    port = int(line.split("://")[1].split(" ")[0].rsplit(":", 1)[1])
    return proc, "http://127.0.0.1:%d" % port


def fill(base):
    players = []
    names = ["Mittens", "Ça va 猫", "", "Tabby", "Nyan"]
    for i, display in enumerate(names):
        status, created = call(base, "POST", "/v1/players", {})
        assert status == 201, created
        pid, token = created["player_id"], created["token"]
        if display:
            assert call(base, "PUT", "/v1/players/%s/name" % pid, {"display_name": display}, token)[0] == 200
        scores = {"purrfall.normal": 1000 * (i + 1), "purrfall.speed": 700 - 100 * i,
                  "purrfall.min": 500 if i < 3 else 90 * i, "purrfall.score": 60000 + 5000 * i}
        for board, score in scores.items():
            if i == 4 and board == "purrfall.speed":
                continue  # one player never played speed mode
            assert call(base, "POST", "/v1/boards/%s/players/%s/score" % (board, pid), {"score": score},
                        token)[0] == 200
        import base64
        for version in range(i % 3 + 1):
            payload = base64.b64encode(bytes((j * (i + 7) + version) % 256 for j in range(300 + 50 * i))).decode()
            status, slot = call(base, "PUT", "/v1/players/%s/slots/user_data" % pid,
                                {"base_version": version, "description": "saved %d" % version,
                                 "played_time_ms": 1000 * version, "data": payload}, token)
            assert status == 200, slot
        if i == 1:
            call(base, "PUT", "/v1/players/%s/slots/extra.slot-2" % pid,
                 {"base_version": 0, "data": base64.b64encode(b"\0\1\2 binary").decode()}, token)
        now = int(time.time() * 1000)
        call(base, "POST", "/v1/events", {"events": [{"name": "play_start_n", "value": 1, "time_ms": now},
                                                     {"name": "coins_%d" % i, "value": i}]}, token)
        call(base, "POST", "/v1/crashes", {"reports": [{"message": "boom %d" % i, "stack": "at Cat::Merge",
                                                        "fatal": i % 2 == 0, "keys": {"mode": "normal"}}]},
             token)
        if games:
            replay = base64.b64encode(b"PFRZ stored game %d " % i + bytes(range(256))).decode()
            status, game = call(base, "POST", "/v1/boards/purrfall.normal/players/%s/games" % pid,
                                {"score": 1000 * (i + 1) + 1, "end_cause": 1, "game_version": "0.1.0",
                                 "replay": replay}, token)
            assert status == 202, game
        players.append({"player_id": pid, "token": token})
    return players


def answers(base, players):
    """Everything a player can read: own player, ranks and neighbours on every board, top lists, slots."""
    got = {"boards": call(base, "GET", "/v1/boards")[1], "players": {}, "top": {}}
    token = players[0]["token"]
    for board in got["boards"]["boards"]:
        got["top"][board["id"]] = call(base, "GET", "/v1/boards/%s/top?count=100" % board["id"], None, token)
    for p in players:
        pid, token = p["player_id"], p["token"]
        mine = {"player": call(base, "GET", "/v1/players/" + pid, None, token), "ranks": {}, "slots": {}}
        for board in got["boards"]["boards"]:
            mine["ranks"][board["id"]] = call(base, "GET", "/v1/boards/%s/players/%s/rank" % (board["id"], pid),
                                              None, token)
            mine["ranks"][board["id"] + "/around"] = call(
                base, "GET", "/v1/boards/%s/players/%s/around?count=3" % (board["id"], pid), None, token)
        for slot in ["user_data", "extra.slot-2", "never"]:
            mine["slots"][slot] = call(base, "GET", "/v1/players/%s/slots/%s/data" % (pid, slot), None, token)
        if games:
            mine["replay"] = call(base, "GET", "/v1/boards/purrfall.normal/players/%s/replay" % pid, None, token)
        got["players"][pid] = mine
    return got


os.makedirs(out, exist_ok=True)
work = tempfile.mkdtemp(prefix="purrfall-stored-", dir="/tmp")
os.chmod(work, 0o777)
expected = {}
# SQLite
db = os.path.join(work, "services.db")
proc, base = serve("sqlite:" + db)
players = fill(base)
expected["sqlite"] = {"players": players, "answers": answers(base, players)}
proc.terminate(); proc.wait()
subprocess.run(["sqlite3", db, "PRAGMA wal_checkpoint(TRUNCATE); VACUUM;"], check=True)
shutil.copy(db, os.path.join(out, name + ".sqlite"))
# PostgreSQL, as nobody when root
as_user = ["runuser", "-u", "nobody", "--"] if os.geteuid() == 0 else []
subprocess.run(as_user + [PG + "initdb", "-D", work + "/pg", "-U", "purrfall", "-A", "trust", "-E", "UTF8"],
               check=True, stdout=subprocess.DEVNULL)
subprocess.run(as_user + [PG + "pg_ctl", "-D", work + "/pg", "-l", work + "/pg.log", "-w", "-o",
                          "-c listen_addresses='' -k " + work, "start"], check=True, stdout=subprocess.DEVNULL)
try:
    subprocess.run([PG + "createdb", "-h", work, "-U", "purrfall", "stored"], check=True)
    proc, base = serve("postgresql://purrfall@/stored?host=" + work)
    players = fill(base)
    expected["postgresql"] = {"players": players, "answers": answers(base, players)}
    proc.terminate(); proc.wait()
    with open(os.path.join(out, name + ".pgsql"), "w") as dump:
        subprocess.run([PG + "pg_dump", "-h", work, "-U", "purrfall", "--no-owner", "--no-privileges", "stored"],
                       check=True, stdout=dump)
finally:
    subprocess.run(as_user + [PG + "pg_ctl", "-D", work + "/pg", "-m", "immediate", "stop"],
                   stdout=subprocess.DEVNULL)
with open(os.path.join(out, name + ".expected.json"), "w") as f:
    json.dump(expected, f, indent=1, ensure_ascii=False, sort_keys=True)
shutil.rmtree(work, ignore_errors=True)
