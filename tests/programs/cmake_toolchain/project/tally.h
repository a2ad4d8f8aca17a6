/* Declares the word counter; text must end in a null character. */
int tally(const char *text);
