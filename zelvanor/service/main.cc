#include "zelvanor/service/startup.h"

int main(int argc, char** argv) { runZelvanor(argc, argv); }
