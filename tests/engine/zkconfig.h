// Build configuration of the engine, as seen by generated code: the stamp that
// generated files compare with the stamp of the zkc that wrote them.
#ifndef ZK_TEST_ENGINE_ZKCONFIG_H_
#define ZK_TEST_ENGINE_ZKCONFIG_H_

#define ZELK_MAGIC_NUM 16793600L

#endif
