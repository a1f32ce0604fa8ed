#pragma once
// AjustaJanelasATela: keeps every window of the program inside the screen it is on. When a
// window is shown or changes size (a dialog that grows, as the composition's second stage does),
// it is cut to the screen's available area, never below its minimum size, and moved so that its
// frame lies inside that area (a maximised or full-screen window only moved, when no window
// manager placed it). A dialog opens in the middle of the window it belongs to (its parent's,
// else the active window, else the screen), unless the program placed it. Pop-ups and tool tips
// are left alone. Installed once for the whole application; later calls do nothing.

void AjustaJanelasATela();
