#include "import/repository/files.hpp"
#include "model/type_tables.hpp"
