#include "host/Launch.h"

int main(int argc, char** argv) { host::Launch::main(argc, argv); }
