#!/usr/bin/env python3
"""The start-up "Retry" once the news service is up shows the front page's stories.

The app starts on a station whose news service is not there yet: its port is held by a socket
that is bound but not listening, so every connection is refused at once. When the connection
alert shows, the demo service starts on that port, and "Retry" loads the station: the front
page must then show its stories (it stayed a bar over a blank page, as its first fetch had come
before the station's navigation, and the retry left the centre as it was).

usage: retry_front_page.py APP DEMO_SERVICE WORK_DIR
"""
import shutil
import socket
import subprocess
import sys

from app_log import ended_status, wait_for_text
from work_root import work_folder

# Generous bounds: only a run that never gets there meets them (a sanitizer build on a
# loaded machine takes many times its usual time).
BOUND = 300
SHOW_BOUND = 120
ALERT = "There was an error retrieving data"
LEAD_STORY = "Water main break closes part of Jefferson Avenue"


def main():
    app, demo, work = sys.argv[1], sys.argv[2], work_folder(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    holder.bind(("127.0.0.1", 0))
    port = holder.getsockname()[1]
    problems = []
    service = None
    with open(work / "dump.txt", "w") as out, open(work / "log.txt", "w") as err, \
            open(work / "demo-log.txt", "w") as demo_log:
        run = subprocess.Popen([app, "--base-url", f"http://127.0.0.1:{port}", "--data-dir", str(work / "data"),
                                "--set", "com.morlun.morlunnews.UserHasViewedTutorial=true", "--script", "-"],
                               cwd=work, stdin=subprocess.PIPE, stdout=out, stderr=err, text=True)
        try:
            run.stdin.write(f'wait-for "{ALERT}" {SHOW_BOUND}\ncontrols alert\n')
            run.stdin.flush()
            if not wait_for_text(work / "dump.txt", "controls alert:", run, BOUND):
                problems.append("the connection alert did not show")
            else:
                holder.close()
                service = subprocess.Popen([demo, "--port", str(port)], stdout=subprocess.PIPE, stderr=demo_log,
                                           text=True)
                if service.stdout.readline().strip() != f"http://127.0.0.1:{port}":
                    problems.append(f"the demo service did not start on port {port}")
                else:
                    run.stdin.write(f'alert-button "Retry"\nwait-for "{LEAD_STORY}" {SHOW_BOUND}\nshot front-page.png\n')
            run.stdin.write("quit\n")
            run.stdin.close()
        except BrokenPipeError:
            pass
        finally:
            status = ended_status(run, BOUND)
            holder.close()
            if service:
                service.terminate()
                service.wait()
    if status != 0:
        log = (work / "log.txt").read_text(errors="replace")
        problems.append(f"station-app ended with {status}:\n{log[-4000:]}")
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
