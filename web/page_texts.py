#!/usr/bin/env python3
"""The web page's texts for a person, in every language of the catalogues.

  page_texts.py pot PAGE OUT.pot          the page's English texts as a message template: each
                                          entry of the page's TEXTS table, its key as the context
  page_texts.py page PAGE LOCALE OUT.html the page with every catalogue's translations of them
                                          put in its place of /*@PAGE_TEXTS@*/ ({ll: {key: text}})

LOCALE holds <ll>/LC_MESSAGES/picnic.mo. A text a catalogue lacks stays out of its language, and
the page falls back to English for it."""
import gettext
import json
import os
import re
import sys

CONTEXT = "web page: "
PLACE = "/*@PAGE_TEXTS@*/ {}"


def page_texts(page):
    with open(page, encoding="utf-8") as f:
        html = f.read()
    table = re.search(r"const TEXTS = \{\n(.*?)\n\s*\};", html, re.S)
    if not table:
        sys.exit(page + ": no TEXTS table")
    texts = []
    for key, value in re.findall(r"^\s*'([a-z.]+)': '((?:[^'\\]|\\.)*)',?$", table.group(1), re.M):
        texts.append((key, value.replace("\\'", "'")))
    if not texts:
        sys.exit(page + ": an empty TEXTS table")
    return html, texts


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_pot(page, out):
    _, texts = page_texts(page)
    with open(out, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Content-Transfer-Encoding: 8bit\\n"\n')
        for key, text in texts:
            f.write("\n")
            if "{" in text:
                f.write("#. TRANSLATORS: keep the words in braces ({%s}) as they are: the page fills them in.\n"
                        % "}, {".join(re.findall(r"\{(\w+)\}", text)))
            f.write("#: web/shell.html\nmsgctxt %s\nmsgid %s\nmsgstr \"\"\n" % (po_string(CONTEXT + key), po_string(text)))


def write_page(page, locale, out):
    html, texts = page_texts(page)
    if PLACE not in html:
        sys.exit(page + ": no place for the texts (" + PLACE + ")")
    languages = {}
    for ll in sorted(os.listdir(locale)):
        mo = os.path.join(locale, ll, "LC_MESSAGES", "picnic.mo")
        if not os.path.isfile(mo):
            continue
        with open(mo, "rb") as f:
            catalogue = gettext.GNUTranslations(f)
        languages[ll] = {}
        for key, text in texts:
            translated = catalogue.pgettext(CONTEXT + key, text)
            if translated != text or ll == "en":
                languages[ll][key] = translated
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(html.replace(PLACE, json.dumps(languages, ensure_ascii=False, sort_keys=True)))
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "pot":
        write_pot(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "page":
        write_page(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
