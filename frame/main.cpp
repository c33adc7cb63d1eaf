// dorvexrun: builds staff deployment plans.  See README.md for the command line.
#include "frame/driver.h"

int main(int argc, char** argv) { return Main(argc, argv); }
