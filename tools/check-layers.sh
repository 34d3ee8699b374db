#!/usr/bin/env bash
# Fails on an #include that points up the layers, or into the farm from outside it (see docs/architecture.md).
set -euo pipefail
cd "$(dirname "$0")/../src"

grep -rnE '^#include "' --include='*.h' --include='*.cpp' . | awk -F'"' '
function rank(path,    part) {
    split(path, part, "/")
    if (part[1] == "game") return part[2] in layer ? layer[part[2]] : layer["screens"]
    return part[1] in layer ? layer[part[1]] : -1
}
# Inside the server: its door, the core of the world with the modules and the farm over it, and the root between.
function serverPart(path,    part) {
    split(path, part, "/")
    return part[2] in world || part[2] == "door" ? part[2] : "root"
}
BEGIN {
    world["core"] = 1
    world["modules"] = world["farm"] = 2
    count = split("engine platform core data ui net avatar screens app", names, " ")
    for (i = 1; i <= count; i++) layer[names[i]] = i
}
{
    file = substr($1, 3)
    if (file ~ /^localserver\//) {
        # The server shares no records with the client, so that a wrong key on one side fails a test.
        allowed = $2 ~ /^(localserver|engine|game\/avatar\/rules)\//
        # The dispatcher at the root runs what the door hands it on the modules over the core: the door knows nothing of
        # the world, and the world nothing of the door or the root.
        from = serverPart(file)
        to = serverPart($2)
        if (allowed && $2 ~ /^localserver\// && from != "root") {
            allowed = from == "door" ? to == "door" : to in world && world[to] <= world[from]
        }
    } else if ($2 ~ /^localserver\//) {
        allowed = file ~ /^app\//
    } else {
        allowed = rank($2) > 0 && rank($2) <= rank(file)
    }
    if (!allowed) {
        print "src/" file "\"" $2 "\" points up the layers"
        failed = 1
    } else if ($2 ~ /^game\/farm\// && $2 != "game/farm/farm_screen.h" && file !~ /^(game\/farm|app)\//) {
        print "src/" file "\"" $2 "\" reaches into the farm: include game/farm/farm_screen.h"
        failed = 1
    }
}
END { exit failed }'
