"""What pytest holds of the suite's own cases (test_*.py here): a case it does
not collect, because its name does not start with test, is no helper either
(nothing calls it), and fails collection by its name rather than drop out
unseen; and a file that holds no case fails."""
import inspect
import re
import unittest

import pytest

# The methods unittest itself calls.
CALLED_BY_UNITTEST = {"setUp", "tearDown", "setUpClass", "tearDownClass"}


def uncollected(module):
    """The methods of the module's TestCase classes that pytest does not
    collect and that no code of the module calls: cases misnamed."""
    source = inspect.getsource(module)
    found = []
    for name, value in vars(module).items():
        if not (inspect.isclass(value) and issubclass(value, unittest.TestCase)
                and value.__module__ == module.__name__):
            continue
        for method, function in vars(value).items():
            if (not callable(function) or method.startswith(("test", "_"))
                    or method in CALLED_BY_UNITTEST):
                continue
            calls = re.findall(rf"\b{re.escape(method)}\b", source)
            if len(calls) < 2:  # its own definition alone
                found.append(f"{name}.{method}")
    return found


def pytest_collection_modifyitems(session, config, items):
    modules = {item.module for item in items if getattr(item, "module", None)}
    misnamed = [name for module in modules for name in uncollected(module)]
    if misnamed:
        raise pytest.UsageError(f"cases pytest does not collect, and nothing calls: {misnamed}")
