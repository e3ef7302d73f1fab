"""Score of one player in a PGN file: wins, draws, losses, Elo and its 95% interval,
and how the games ended. The player is named, or is "first": the first engine of an
xboard match, White in its odd rounds (for two engines of one name)."""
import collections
import math
import re
import sys


def games(text):
    for block in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'\[(\w+) "([^"]*)"\]', block))
        if "Result" in tags:
            ending = re.findall(r"\{([^}]*)\}\s*(?:1-0|0-1|1/2-1/2|\*)\s*$", block.strip())
            yield tags, ending[-1] if ending else ""


def elo(score):
    score = min(max(score, 1e-6), 1 - 1e-6)
    return -400 * math.log10(1 / score - 1)


def main(path, name):
    wins = draws = losses = 0
    endings = collections.Counter()
    for tags, ending in games(open(path, encoding="utf-8", errors="replace").read()):
        if name == "first":
            white = int(tags.get("Round", "1").split(".")[0] or 1) % 2 == 1
        else:
            white = name.lower() in tags.get("White", "").lower()
        result = tags["Result"]
        if result == "1/2-1/2":
            draws += 1
        elif (result == "1-0") == white and result in ("1-0", "0-1"):
            wins += 1
        elif result in ("1-0", "0-1"):
            losses += 1
        else:
            continue
        endings[ending] += 1
    n = wins + draws + losses
    if n == 0:
        print("no finished games")
        return
    score = (wins + draws / 2) / n
    variance = (wins * (1 - score) ** 2 + draws * (0.5 - score) ** 2 + losses * score**2) / n
    margin = 1.96 * math.sqrt(variance / n)
    print(f"{n} games: +{wins} ={draws} -{losses}, score {100 * score:.1f}%, "
          f"Elo {elo(score):+.0f} [{elo(score - margin):+.0f}, {elo(score + margin):+.0f}]")
    for ending, count in endings.most_common(8):
        print(f"  {count:4d}  {ending}")


main(sys.argv[1], sys.argv[2])
