#include "TfrmUdl.h"

bool ShowUdl()
{
    return false;
}
