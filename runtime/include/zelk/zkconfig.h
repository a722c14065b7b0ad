// Build configuration of the runtime, as generated code sees it: the stamp that
// generated files compare with the stamp of the zkc that wrote them.
#ifndef ZKC_RUNTIME_ZKCONFIG_H_
#define ZKC_RUNTIME_ZKCONFIG_H_

#define ZELK_MAGIC_NUM 16793600L

#endif
