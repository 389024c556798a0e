"""The names a screen reader hears for the 52 card faces ("ハートの3"), as the program's resources
name them (res/imagenames.cpp), for the tests that read the program and the page from outside."""

import re

CARD = re.compile(r"^(クラブ|ダイヤ|ハート|スペード)の(エース|[2-9]|10|ジャック|クイーン|キング)$")
