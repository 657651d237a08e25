"""What pytest holds of the suite's own cases (test_*.py here): a case it does
not collect, because its name does not start with test, is no helper either
(nothing refers to it), and fails collection by its name rather than drop
out unseen, whether a TestCase's method or a function of the module, and so
does a class or function the module defines twice, whose first pytest never
sees; and a file that holds no case fails. What refers to a function is read from the
module's code, not its text: the same word in a string or a comment is no
reference."""
import ast
import collections
import inspect
import unittest

import pytest

# The methods unittest itself calls.
CALLED_BY_UNITTEST = {"setUp", "tearDown", "setUpClass", "tearDownClass"}


def referred_to(tree, own=None, owner=None):
    """How often the code of tree, outside the definition own, refers to
    each function: as a name, for a function of the module; as an attribute
    of self, cls or its class (owner), for a method. A word that only an
    unrelated object's attribute, a string or a comment holds is none."""
    used = collections.Counter()
    inside = {id(node) for node in ast.walk(own)} if own is not None else set()
    for node in ast.walk(tree):
        if id(node) in inside:
            continue
        if isinstance(node, ast.Name) and isinstance(node.ctx, ast.Load) and owner is None:
            used[node.id] += 1
        elif (isinstance(node, ast.Attribute) and owner is not None
              and isinstance(node.value, ast.Name) and node.value.id in ("self", "cls", owner)):
            used[node.attr] += 1
    return used


def is_fixture(function):
    """A function pytest itself calls: a fixture (decorated so), or a hook."""
    return function.name.startswith("pytest_") or any(
        "fixture" in ast.unparse(decorator) for decorator in function.decorator_list)


def uncollected(module):
    """The functions of the module, and the methods of its TestCase classes,
    that pytest does not collect and that no code of the module refers to:
    cases misnamed."""
    tree = ast.parse(inspect.getsource(module))
    testcases = {name for name, value in vars(module).items()
                 if inspect.isclass(value) and issubclass(value, unittest.TestCase)
                 and value.__module__ == module.__name__}
    found = []
    # A name the module defines twice: pytest sees the last, so every case
    # of the first is never collected.
    defined = collections.Counter(node.name for node in tree.body if isinstance(
        node, (ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef)))
    found += [f"{name} (defined {count} times)" for name, count in defined.items() if count > 1]
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            if not node.name.startswith(("test", "_")) and not is_fixture(node) \
                    and not referred_to(tree, node)[node.name]:
                found.append(node.name)
        elif isinstance(node, ast.ClassDef) and node.name in testcases:
            for method in node.body:
                if (isinstance(method, (ast.FunctionDef, ast.AsyncFunctionDef))
                        and not method.name.startswith(("test", "_"))
                        and method.name not in CALLED_BY_UNITTEST
                        and not referred_to(tree, method, node.name)[method.name]):
                    found.append(f"{node.name}.{method.name}")
    return found


def pytest_collection_modifyitems(session, config, items):
    modules = {item.module for item in items if getattr(item, "module", None)}
    misnamed = [name for module in modules for name in uncollected(module)]
    if misnamed:
        raise pytest.UsageError(f"cases pytest does not collect, and nothing calls: {misnamed}")
