/*
 * Turns the host's UTF-8 arguments into Qt strings and returns what Program::start answers.
 */
#include "app/app_entry.h"

#include "app/program.h"

#include <QStringList>

int oravelaAppMain(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return oravela::Program::start(arguments);
}
