// fixlib: the example schema's generated code, and what its metadata context holds.
#ifndef FIXLIB_HPP_
#define FIXLIB_HPP_

/// The entries of the schema's message table (its messages, header and trailer).
unsigned fixlib_messages();

#endif
