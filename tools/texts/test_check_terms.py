"""Tests of the term checker: python3 -m unittest discover -s tools/texts"""

import copy
import json
import pathlib
import tempfile
import unittest

import check_terms as ct

GOOD = {
    "languages": ct.LANGUAGES,
    "terms": {
        "Basic_Start": {"en": "Start!", "ko": "시작!", "ja": "スタート！", "zh-tw": "開始！", "zh-sc": "开始！",
                        "es": "¡Ya!", "pt": "Já!"},
        "Deco_CatOrder": {"en": "Cat No.{[number]}", "ko": "{[number]}번째 고양이", "ja": "{[number]}番目のネコ",
                          "zh-tw": "第{[number]}隻貓咪", "zh-sc": "第{[number]}只猫咪", "es": "Gato n.º {[number]}",
                          "pt": "Gato nº {[number]}"},
    },
}


def broken(change):
    table = copy.deepcopy(GOOD)
    change(table)
    return table


class TableChecks(unittest.TestCase):
    def test_a_sound_table_has_no_problems(self):
        self.assertEqual(ct.check_table(GOOD, []), [])

    def test_each_fault_is_named(self):
        cases = [
            ("missing language", lambda t: t["terms"]["Basic_Start"].pop("pt"), "Basic_Start: missing pt"),
            ("blank text", lambda t: t["terms"]["Basic_Start"].update(ja="  "), "Basic_Start: empty text in ja"),
            ("padded text", lambda t: t["terms"]["Basic_Start"].update(es="¡Ya! "), "space at the start or end in es"),
            ("dropped token", lambda t: t["terms"]["Deco_CatOrder"].update(es="Gato"), "tokens in es"),
            ("renamed token", lambda t: t["terms"]["Deco_CatOrder"].update(ko="{[num]}번째"), "tokens in ko"),
            ("half a token", lambda t: t["terms"]["Deco_CatOrder"].update(pt="Gato {[number]"), "broken token in pt"),
            ("unknown language", lambda t: t["terms"]["Basic_Start"].update(fr="Go"), "unknown language fr"),
            ("wrong language list", lambda t: t.update(languages=["en", "ko"]), '"languages" must be'),
            ("keys out of order", lambda t: t.update(terms=dict(reversed(list(t["terms"].items())))),
             "keys out of order"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                problems = ct.check_table(broken(change), [])
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_a_key_given_twice_is_caught_although_json_keeps_only_one(self):
        text = json.dumps(GOOD, ensure_ascii=False)
        text = text.replace('"Deco_CatOrder"', '"Basic_Start"')
        table, duplicates = ct.load_pairs(text)
        self.assertIn("term 'Basic_Start' appears more than once", ct.check_table(table, duplicates))

    def test_a_quoted_key_missing_from_the_table(self):
        problems = ct.check_table(GOOD, [], {"Basic_Start", "GameOver_Fail"})
        self.assertEqual(problems, ["GameOver_Fail: quoted in the design document but missing from the table"])


class DocumentKeys(unittest.TestCase):
    def test_only_keys_where_the_text_speaks_of_terms(self):
        doc = "\n".join([
            'Labels read the localisation of "Basic_Start"; wait 0.75 s.',
            'Save "PlayNumber_N" and "TopScore_N" in this order.',
            "| Code | Term | Shown by |",
            "|---|---|---|",
            '| 0 | "LockButtonEffect_Description2" | items |',
            "",
            "| Key | Kind |",
            '| "CoinNumber_X" | int |',
            'the code selects one of the terms "Hint_Page1" .. "Hint_Page3" and "CatBall01_Name" .. "CatBall03_Name".',
        ])
        self.assertEqual(ct.quoted_term_keys(doc), {
            "Basic_Start", "LockButtonEffect_Description2", "Hint_Page1", "Hint_Page2", "Hint_Page3",
            "CatBall01_Name", "CatBall02_Name", "CatBall03_Name"})


class CommandLine(unittest.TestCase):
    def run_on(self, table, *extra):
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "terms.json"
            path.write_text(json.dumps(table, ensure_ascii=False), encoding="utf-8")
            code = ct.main([str(path), *extra])
            return code, json.loads(path.read_text(encoding="utf-8"))

    def test_format_sorts_keys_and_languages_then_passes(self):
        shuffled = broken(lambda t: t.update(terms={
            k: dict(reversed(list(v.items()))) for k, v in reversed(list(t["terms"].items()))}))
        self.assertEqual(self.run_on(shuffled)[0], 1)
        code, written = self.run_on(shuffled, "--format")
        self.assertEqual(code, 0)
        self.assertEqual(list(written["terms"]), sorted(GOOD["terms"]))
        self.assertEqual(list(written["terms"]["Basic_Start"]), ct.LANGUAGES)

    def test_unreadable_table_fails_cleanly(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "terms.json"
            path.write_text('{"languages": [', encoding="utf-8")
            self.assertEqual(ct.main([str(path)]), 1)


class ShippedTable(unittest.TestCase):
    def test_the_game_table_is_sound(self):
        table, duplicates = ct.load_pairs(ct.DEFAULT_TABLE.read_text(encoding="utf-8"))
        self.assertEqual(ct.check_table(table, duplicates), [])


if __name__ == "__main__":
    unittest.main()
