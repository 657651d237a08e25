# A cross build whose compiler's triple is no ARM target of the module's:
# the host's own compilers, named for another system, without the row's flags.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
