// Rebuilding the "spine" + n settings keys after the settings were lost. The key says a guided
// drawing of picture n is saved; its pages stay on disk when the settings file is damaged beyond
// its last good copy, and without the key the drawing would drop out of the lists and the gallery.
//
// Opening picture n copies its shipped skeleton, atlas and page to the writable directory (and
// sets the key to false), so a page is a saved drawing only when it is a valid PNG that differs
// from the shipped page. Keys that exist are never changed.
#pragma once

// Sets "spine" + n to true for each saved page found without its key; returns how many.
// Engine thread, once the file search includes the update directory.
int rebuildSavedDrawingKeys();
