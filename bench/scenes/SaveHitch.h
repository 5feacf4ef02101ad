// SaveHitch: frame times while a picture is being saved. The scene is in its measured state with
// the child still busy (the finger scribbling on); a second finger taps the save button through
// the event dispatcher, and frames run paced at 60 per second, as the host runs them, so the PNG encoding
// off the engine thread has the idle time between frames, until the file is in place and the
// completion has run on the engine thread. Repeated a few times per kind of save. The guided
// drawing's page save is measured over its whole finale (celebration, shrink, freeze, the pieces
// composed into the page, the save), once. Prints one result line per kind.
#pragma once

namespace scenebench {

int runSaveHitch();

}  // namespace scenebench
