// A real shared library that is not a plug-in: it exports neither Register nor UnRegister.
extern "C" __attribute__((visibility("default"))) int NotAPlugin()
{
    return 42;
}
