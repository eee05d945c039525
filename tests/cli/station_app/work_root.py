"""Where a runner test written in Python keeps its work folder."""
import os
from pathlib import Path


def work_folder(given):
    """The test's work folder: GIVEN (the build's folder on its command line) or, when
    STATION_TEST_WORK_ROOT is set, the folder of GIVEN's name under it, so that runs of a test
    at once keep apart."""
    root = os.environ.get("STATION_TEST_WORK_ROOT")
    return Path(root) / Path(given).name if root else Path(given)
