"""Where the tests find the repository's tools and the bundled issue."""

import os
import sys

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(TOP, "tools")
ISSUE = os.path.join(TOP, "issue")
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)
# The reader's own picture drawing, for the tests that read pictures: ctest
# names the one it built.
RENDER_PICTURES = os.environ.get("RENDER_PICTURES",
                                 os.path.join(TOP, "build", "tools", "render_pictures"))
