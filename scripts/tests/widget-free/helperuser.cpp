bool ProbePictureIsEmpty();

// Needs Qt Gui only through the library it calls.
bool ProbeUsesHelper()
{
    return ProbePictureIsEmpty();
}
