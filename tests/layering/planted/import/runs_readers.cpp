#include "import/dictionary/normalise.hpp"
#include "import/orchestra/schema.hpp"
