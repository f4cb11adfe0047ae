#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The architecture's arrows against the build's link graph, and every file,
class, sub-folder and target the folders' READMEs and the architecture's
table name, against the tree.

    check_docs.py SOURCE_FOLDER

The link graph is CMake's own (--graphviz) of a scratch configure of the
source folder, so the check never touches a build in use. Prints each
statement found false; exit status 1 when there is one."""

import os
import re
import subprocess
import sys
import tempfile

# The targets whose arrows the architecture draws: the station's own and
# the Qt modules they link.
QT_MODULES = {"Qt6::Core", "Qt6::Gui", "Qt6::Widgets", "Qt6::Sql", "Qt6::Network", "Qt6::PrintSupport"}
PROGRAMS = {"BrumoTimerQv", "brumotimer-cli", "pulsewright-emu"}


def Drawn(target):
    if target in QT_MODULES or target in PROGRAMS:
        return True
    return target.startswith("brumo_") and target != "brumo_test_support" and "_resources_" not in target


def LinkGraph(source):
    with tempfile.TemporaryDirectory() as scratch:
        dot = os.path.join(scratch, "graph", "targets.dot")
        os.makedirs(os.path.dirname(dot))
        subprocess.run(["cmake", "-S", source, "-B", os.path.join(scratch, "build"), "-G", "Ninja",
                        "--graphviz=" + dot], check=True, stdout=subprocess.DEVNULL)
        text = open(dot, encoding="utf-8").read()
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    graph = {}
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        if Drawn(names[a]) and names[a] not in QT_MODULES and Drawn(names[b]):
            graph.setdefault(names[a], set()).add(names[b])
    for name in names.values():
        if Drawn(name) and name not in QT_MODULES:
            graph.setdefault(name, set())
    return graph


def DocumentedLinks(architecture):
    block = re.search(r"```links\n(.*?)```", architecture, re.S)
    if not block:
        return None
    links = {}
    for line in block.group(1).splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        source, _, targets = line.partition("->")
        targets = targets.strip()
        links[source.strip()] = set() if targets == "nothing" else {t.strip() for t in targets.split(",")}
    return links


def Headers(folder):
    for root, _, files in os.walk(folder):
        for f in files:
            yield os.path.join(root, f)


def Names(folder):
    """The files (without extension) and the classes and structs declared in
    the headers of `folder`."""
    names = set()
    for path in Headers(folder):
        base, ext = os.path.splitext(os.path.basename(path))
        names.add(base)
        if ext == ".h":
            text = open(path, encoding="utf-8", errors="replace").read()
            names.update(re.findall(r"^\s*(?:class|struct|enum class)\s+(\w+)", text, re.M))
    return names


def Targets(folder):
    cmake = os.path.join(folder, "CMakeLists.txt")
    if not os.path.exists(cmake):
        return set()
    return set(re.findall(r"add_(?:library|executable)\(\s*([\w-]+)", open(cmake, encoding="utf-8").read()))


def Files(folder):
    return {os.path.relpath(p, folder) for p in Headers(folder)} | {os.path.basename(p) for p in Headers(folder)}


def FalseNames(source, folder, text, where, everywhere):
    """What `text` (a README's or a table row's) names in backticks that is
    not there: a class or file of `folder` (or, said of another layer, of
    the project; Qt's own classes aside), a file or sub-folder of it, a
    target its CMakeLists.txt makes."""
    wrong = []
    names, targets, files = Names(folder), Targets(folder), Files(folder)
    for token in re.findall(r"`([^`\n]+)`", text):
        if re.fullmatch(r"[A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*", token):
            if token not in names and token not in everywhere and not re.fullmatch(r"Q[A-Z]\w+", token):
                wrong.append(f"{where}: `{token}` is no file or class")
        elif re.fullmatch(r"[\w.-]+\.(cpp|h|py|sh|md)", token):
            if token not in files:
                wrong.append(f"{where}: `{token}` is no file in {os.path.relpath(folder, source)}/")
        elif re.fullmatch(r"[a-z][\w-]*/", token) and not token.startswith("build"):
            if not os.path.isdir(os.path.join(folder, token)) and not os.path.isdir(os.path.join(source, token)):
                wrong.append(f"{where}: `{token}` is no folder")
        elif re.fullmatch(r"brumo_\w+", token):
            if token not in targets:
                wrong.append(f"{where}: `{token}` is no target of {os.path.relpath(folder, source)}/CMakeLists.txt")
    return wrong


def main():
    source = os.path.abspath(sys.argv[1])
    wrong = []
    architecture = open(os.path.join(source, "docs", "architecture.md"), encoding="utf-8").read()

    documented = DocumentedLinks(architecture)
    if documented is None:
        wrong.append("docs/architecture.md: no ```links block")
    else:
        graph = LinkGraph(source)
        for target in sorted(set(graph) | set(documented)):
            built, drawn = graph.get(target), documented.get(target)
            if built is None:
                wrong.append(f"docs/architecture.md: {target} is no target of the build")
                continue
            if drawn is None:
                wrong.append(f"docs/architecture.md: {target} (links {', '.join(sorted(built)) or 'nothing'}) is not drawn")
                continue
            for missing in sorted(built - drawn):
                wrong.append(f"docs/architecture.md: {target} -> {missing} is linked but not drawn")
            for extra in sorted(drawn - built):
                wrong.append(f"docs/architecture.md: {target} -> {extra} is drawn but not linked")

    everywhere = set()
    for entry in os.listdir(source):
        if os.path.isdir(os.path.join(source, entry)) and not entry.startswith(("build", ".")):
            everywhere |= Names(os.path.join(source, entry))

    # The table of targets: each row's folder holds what it names.
    for row in re.findall(r"^\| `([\w-]+)` \| `([\w/]+)/`(.*)\|$", architecture, re.M):
        target, folder, text = row
        path = os.path.join(source, folder)
        if not os.path.isdir(path):
            wrong.append(f"docs/architecture.md: {folder}/ is no folder")
            continue
        wrong += FalseNames(source, path, f"`{target}`" + text, f"docs/architecture.md ({folder}/)", everywhere)

    for entry in sorted(os.listdir(source)):
        readme = os.path.join(source, entry, "README.md")
        if entry.startswith(("build", ".")) or not os.path.exists(readme):
            continue
        wrong += FalseNames(source, os.path.join(source, entry), open(readme, encoding="utf-8").read(),
                            f"{entry}/README.md", everywhere)

    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
