// Stands in for the window code in builds without wxWidgets (sanitizer builds).
