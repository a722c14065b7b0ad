#include "import/orchestra/names.hpp"
#include "import/schema/record.hpp"
#include "parts.hpp"
