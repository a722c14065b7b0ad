// fixlib: the messages of the example schema, counted through the generated
// metadata context.
#ifndef FIXLIB_HPP_
#define FIXLIB_HPP_

/// The messages of the schema whose classes make an object (the admin ones too).
unsigned fixlib_messages();

#endif
