"""Runs a self-test's cases by the names its CASES list gives, as one test
list names each case: a case renamed or misnamed fails by its listed name
instead of dropping out unseen, and a case the list does not name fails too.
Nothing here counts the cases.

  named_cases.run(module_globals, CASES)
"""
import sys
import unittest


def run(scope, names):
    """Runs each TestCase method that names lists ("Class.test_method") of
    the classes in scope; exits 1 where one is missing, unlisted or fails."""
    loader = unittest.TestLoader()
    classes = [value for value in scope.values()
               if isinstance(value, type) and issubclass(value, unittest.TestCase)]
    present = {f"{case.__name__}.{method}" for case in classes
               for method in loader.getTestCaseNames(case)}
    suite, problems = unittest.TestSuite(), []
    if not names:
        problems.append("the list of cases names none")
    for name in names:
        if name in present:
            class_name, method = name.split(".")
            suite.addTest(scope[class_name](method))
        else:
            problems.append(f"{name}: listed, and no such case")
    problems += [f"{name}: a case the list does not name" for name in sorted(present - set(names))]
    result = unittest.TextTestRunner(verbosity=1).run(suite)
    for problem in problems:
        print(problem, file=sys.stderr)
    sys.exit(0 if result.wasSuccessful() and not problems else 1)
