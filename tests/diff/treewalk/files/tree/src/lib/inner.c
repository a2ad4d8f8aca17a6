/* Defines one file-local integer that is zero at program start. */
static int n;
