/*
 * One set of prompt handlers per process, created on first use.
 */
#include "TArchivePrompts.h"

TArchivePrompts& TArchivePrompts::Current()
{
    static TArchivePrompts prompts;
    return prompts;
}
