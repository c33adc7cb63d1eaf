// dorvexrun: builds staff deployment plans.  The command line: man/dorvexrun.1.in.
#include "frame/driver.h"

int main(int argc, char** argv) { return Main(argc, argv); }
