"""The slips a check must not let through, written once for every check: from
a record the check passes, each perturbation makes the record a slip would
leave, by changing one list in it. A check's cases say which of these it
must reject (test_checks.py).

  one fewer                the item dropped
  a wrong one              the item replaced by a wrong one
  one only inside another  the item replaced by one that holds it in its name
  one only beginning like it  the item replaced by one whose name begins with
                           its name and goes on: a prefix or a path, taken as
                           whole, must not match it
  empty                    the list emptied
  a second one             the item twice
"""
import copy

NAMES = ("one fewer", "a wrong one", "one only inside another", "one only beginning like it",
         "empty", "a second one")


def renamed(item, name, how):
    """The item with its name made name(its name): the text itself, a
    dictionary's "name" where it has one, else its first text, or each text
    of a list."""
    if isinstance(item, str):
        return name(item)
    if isinstance(item, dict):
        key = "name" if "name" in item else next(
            (key for key, value in item.items() if isinstance(value, str)), None)
        if key is not None:
            return dict(item, **{key: name(item[key])})
    if isinstance(item, (list, tuple)):
        return type(item)(renamed(part, name, how) if isinstance(part, str) else part
                          for part in item)
    raise TypeError(f"no way to make {item!r} {how}")


def inside(item):
    """An item that holds this one only inside its name."""
    return renamed(item, lambda name: f"x{name}_y", "hold it inside another")


def beginning(item):
    """An item whose name only begins like this one's: it goes on past its
    end, by a letter that continues a word or a path's last part."""
    return renamed(item, lambda name: f"{name}x", "begin like another")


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
        elif name == "one only beginning like it":
            items[index] = beginning(item)
        elif name == "empty":
            items.clear()
        else:
            items.insert(index + 1, item)
        yield name, changed
