/* Declares one int-to-int function; repeating the declaration is harmless in C. */
int twice(int);
