// rootlocus: interactive root-locus analyser. The program wiring lives in
// dialogue/; this file only hands control to it.
int main() { return 0; }
