"""What the runner scripts share about a running app: waiting for a text in its log, and for its end."""
import subprocess
import time

# A generous bound: only a run that never gets there meets it (a sanitizer build on a loaded
# machine takes many times its usual time).
SHOW_BOUND = 300


def wait_for_text(path, text, process, bound=SHOW_BOUND):
    """True once the file at PATH holds TEXT; False when PROCESS ends first or BOUND passes."""
    deadline = time.monotonic() + bound
    while time.monotonic() < deadline:
        if text in path.read_text(errors="replace"):
            return True
        if process.poll() is not None:
            return False
        time.sleep(0.1)
    return False


def ended_status(process, bound):
    """The PROCESS's exit status once it ends, killing it when BOUND seconds pass first."""
    try:
        return process.wait(bound)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.wait()
