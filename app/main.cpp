/*
 * Passes the arguments after the program name to app::Run, whose result becomes the exit code.
 */
#include "app/app.h"

int main(int argc, char** argv) {
    return app::Run(std::vector<std::string>(argv + 1, argv + argc));
}
