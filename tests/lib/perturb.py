"""The slips a check must not let through, written once for every check: from
a record the check passes, each perturbation makes the record a slip would
leave, by changing one list in it. A check's cases say which of these it
must reject (test_checks.py).

  one fewer                the item dropped
  a wrong one              the item replaced by a wrong one
  one only inside another  the item replaced by one that holds it in its name
  empty                    the list emptied
  a second one             the item twice
"""
import copy

NAMES = ("one fewer", "a wrong one", "one only inside another", "empty", "a second one")


def inside(item):
    """An item that holds this one only inside its name."""
    if isinstance(item, str):
        return f"x{item}_y"
    if isinstance(item, dict):
        # Its name: "name" where it has one, else its first text.
        key = "name" if "name" in item else next(
            (key for key, value in item.items() if isinstance(value, str)), None)
        if key is not None:
            return dict(item, **{key: f"x{item[key]}_y"})
    if isinstance(item, (list, tuple)):
        return type(item)(inside(part) if isinstance(part, str) else part for part in item)
    raise TypeError(f"no way to hide {item!r} inside another")


def at(record, path):
    """The list at path (keys and indexes) in record."""
    found = record
    for key in path:
        found = found[key]
    if not isinstance(found, list):
        raise TypeError(f"{path} is no list in the record: {found!r}")
    return found


def perturbed(record, path, index, wrong):
    """Each perturbation's name and the record it makes of record, changing
    item index of the list at path; wrong is the wrong item."""
    for name in NAMES:
        changed = copy.deepcopy(record)
        items = at(changed, path)
        item = copy.deepcopy(items[index])
        if name == "one fewer":
            del items[index]
        elif name == "a wrong one":
            items[index] = copy.deepcopy(wrong)
        elif name == "one only inside another":
            items[index] = inside(item)
        elif name == "empty":
            items.clear()
        else:
            items.insert(index + 1, item)
        yield name, changed
