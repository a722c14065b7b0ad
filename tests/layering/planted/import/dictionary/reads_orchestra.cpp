#include "import/schema/record.hpp"
#include "import/orchestra/names.hpp"
#include "parts.hpp"
