"""The placeholder art generator (entry point: scripts/make-placeholder-art)."""
