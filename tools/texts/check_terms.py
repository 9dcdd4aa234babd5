#!/usr/bin/env python3
"""Checks Purrfall's term table (assets/localization/terms.json).

    python3 tools/texts/check_terms.py [TABLE] [--doc DESIGN.md] [--format]

A sound table has exactly the seven languages; each term has a non-empty text in every one of them, with
no space at either end (the code adds its own before a value), and the same {[token]}s in every language
(a translation that drops or renames a token would show the raw marker or lose the number); its keys are
sorted and none comes twice. With --doc, every term key that the design document quotes where it talks
about localisation, translations or terms must be present too. --format first rewrites the table in its
canonical layout (keys sorted, languages in table order).
Exits 1 and lists every problem when the table is not sound.
"""

import argparse
import collections
import json
import pathlib
import re
import sys

LANGUAGES = ["en", "ko", "ja", "zh-tw", "zh-sc", "es", "pt"]
DEFAULT_TABLE = pathlib.Path(__file__).resolve().parents[2] / "assets" / "localization" / "terms.json"

TOKEN_RE = re.compile(r"\{\[([A-Za-z0-9_]+)\]\}")
# Term keys look like "Basic_Start" or "A_Basic_LeftTime": capitalised words joined by underscores.
KEY_RE = re.compile(r'"([A-Z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)+)"')
# "X1" .. "X5" and "CatBall01_Name" .. "CatBall11_Name": a numbered family given by its two ends.
RANGE_RE = re.compile(r'"([A-Za-z][A-Za-z_]*?)(\d+)([A-Za-z_]*)"\s*(?:\.\.|…)\s*"\1(\d+)\3"')
TERM_CONTEXT_RE = re.compile(r"locali[sz]|translat|\bterms?\b", re.IGNORECASE)


def load_pairs(text):
    """Parses JSON keeping every object's key order and reporting keys that occur twice."""
    duplicates = []

    def hook(pairs):
        seen = set()
        for key, _ in pairs:
            if key in seen:
                duplicates.append(key)
            seen.add(key)
        return collections.OrderedDict(pairs)

    return json.loads(text, object_pairs_hook=hook), duplicates


def quoted_term_keys(doc_text):
    """Term keys quoted in a design document: quoted Capitalised_Keys on lines (or in tables whose
    header row) that speak of localisation, translations or terms, with "X1" .. "X5" ranges filled in."""
    keys = set()
    header = None
    previous_was_table = False
    for line in doc_text.splitlines():
        is_table = line.lstrip().startswith("|")
        if is_table and not previous_was_table:
            header = line
        previous_was_table = is_table
        context = line + (" " + header if is_table and header else "")
        if not TERM_CONTEXT_RE.search(context):
            continue
        keys.update(KEY_RE.findall(line))
        for stem, first, suffix, last in RANGE_RE.findall(line):
            width = len(first) if first.startswith("0") else 0
            for n in range(int(first), int(last) + 1):
                keys.add(f"{stem}{n:0{width}d}{suffix}")
    return keys


def tokens(text):
    return collections.Counter(TOKEN_RE.findall(text))


def check_table(table, duplicates, doc_keys=()):
    """Every problem of a parsed table, as readable lines; an empty list means the table is sound."""
    problems = [f"term {key!r} appears more than once" for key in duplicates]
    if not isinstance(table, dict):
        return problems + ["the table is not a JSON object"]
    if table.get("languages") != LANGUAGES:
        problems.append(f"\"languages\" must be {LANGUAGES}, found {table.get('languages')!r}")
    terms = table.get("terms")
    if not isinstance(terms, dict):
        return problems + ["\"terms\" is missing or not an object"]
    keys = list(terms)
    for before, after in zip(keys, keys[1:]):
        if after < before:
            problems.append(f"keys out of order: {after!r} comes after {before!r}")
    for key, texts in terms.items():
        if not isinstance(texts, dict):
            problems.append(f"{key}: not an object of texts")
            continue
        missing = [lang for lang in LANGUAGES if lang not in texts]
        extra = [lang for lang in texts if lang not in LANGUAGES]
        if missing:
            problems.append(f"{key}: missing {', '.join(missing)}")
        if extra:
            problems.append(f"{key}: unknown language {', '.join(extra)}")
        for lang in LANGUAGES:
            text = texts.get(lang)
            if lang in texts and (not isinstance(text, str) or not text.strip()):
                problems.append(f"{key}: empty text in {lang}")
            elif isinstance(text, str) and text != text.strip():
                # the code joins texts with their values by a single space of its own
                problems.append(f"{key}: space at the start or end in {lang}")
            elif isinstance(text, str) and ("{[" in TOKEN_RE.sub("", text) or "]}" in TOKEN_RE.sub("", text)):
                problems.append(f"{key}: broken token in {lang}: {text!r}")
        reference = texts.get("en")
        if isinstance(reference, str):
            want = tokens(reference)
            for lang in LANGUAGES[1:]:
                text = texts.get(lang)
                if isinstance(text, str) and tokens(text) != want:
                    problems.append(f"{key}: tokens in {lang} {sorted(tokens(text).elements())} differ from "
                                    f"en {sorted(want.elements())}")
    for key in sorted(set(doc_keys) - set(terms)):
        problems.append(f"{key}: quoted in the design document but missing from the table")
    return problems


def canonical(table):
    terms = table["terms"]
    ordered = collections.OrderedDict()
    for key in sorted(terms):
        texts = terms[key]
        ordered[key] = collections.OrderedDict(
            [(lang, texts[lang]) for lang in LANGUAGES if lang in texts]
            + [(lang, v) for lang, v in texts.items() if lang not in LANGUAGES])
    return json.dumps({"languages": LANGUAGES, "terms": ordered}, ensure_ascii=False, indent=2) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table", nargs="?", default=str(DEFAULT_TABLE))
    parser.add_argument("--doc", help="design document whose quoted term keys must all be present")
    parser.add_argument("--format", action="store_true", help="rewrite the table in canonical layout first")
    args = parser.parse_args(argv)
    path = pathlib.Path(args.table)
    try:
        table, duplicates = load_pairs(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as err:
        print(f"{path}: cannot read the table: {err}", file=sys.stderr)
        return 1
    if args.format and isinstance(table, dict) and isinstance(table.get("terms"), dict):
        path.write_text(canonical(table), encoding="utf-8")
        table, duplicates = load_pairs(path.read_text(encoding="utf-8"))
    doc_keys = set()
    if args.doc:
        try:
            doc_keys = quoted_term_keys(pathlib.Path(args.doc).read_text(encoding="utf-8"))
        except OSError as err:
            print(f"{args.doc}: cannot read the design document: {err}", file=sys.stderr)
            return 1
    problems = check_table(table, duplicates, doc_keys)
    for line in problems:
        print(f"{path}: {line}", file=sys.stderr)
    if problems:
        print(f"{len(problems)} problem(s)", file=sys.stderr)
        return 1
    terms = table["terms"]
    extra = f", {len(doc_keys)} quoted keys present" if args.doc else ""
    print(f"{path}: {len(terms)} terms in {len(LANGUAGES)} languages, all sound{extra}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
